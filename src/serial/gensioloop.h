#pragma once
// A selector and gensio's OS functions over it, serviced by one thread at a time. gensio goes on
// using state made through an OS-functions object after that object is freed, so they are never
// freed: a session hands its loop back when it ends, and the next session takes it.

struct gensio_os_funcs;
struct selector_s;

namespace quillon {

struct GensioLoop {
    selector_s* selector = nullptr;
    gensio_os_funcs* os = nullptr;
};

// Null when the system refused a new one.
GensioLoop* TakeGensioLoop();
// The loop holds no descriptor, timer or gensio of the session any more.
void ReturnGensioLoop(GensioLoop* loop);
// The loop still serves a connection that did not finish closing: it is kept, used by no one again.
void RetireGensioLoop(GensioLoop* loop);

}  // namespace quillon

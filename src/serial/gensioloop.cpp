#include "serial/gensioloop.h"

#include <gensio/gensio_unix.h>
#include <gensio/selector.h>

#include <csignal>
#include <mutex>
#include <vector>

namespace quillon {

namespace {

struct LoopPool {
    std::mutex lock;
    std::vector<GensioLoop*> idle;
    std::vector<GensioLoop*> retired;
};

// Never destroyed: the loops stay reachable for as long as the process runs.
LoopPool& Pool()
{
    static auto* pool = [] {
        // A server that closes its end while the connection writes to it must fail that write
        // (EPIPE, a lost connection), not end the process.
        std::signal(SIGPIPE, SIG_IGN);
        return new LoopPool;
    }();
    return *pool;
}

}  // namespace

GensioLoop* TakeGensioLoop()
{
    LoopPool& pool = Pool();
    {
        std::lock_guard guard(pool.lock);
        if (!pool.idle.empty()) {
            GensioLoop* loop = pool.idle.back();
            pool.idle.pop_back();
            return loop;
        }
    }
    auto* loop = new GensioLoop;
    // One thread services each loop, so it needs neither locks nor a wake-up signal.
    if (sel_alloc_selector_nothread(&loop->selector) != 0) {
        delete loop;
        return nullptr;
    }
    if (gensio_unix_funcs_alloc(loop->selector, 0, &loop->os) != 0) {
        sel_free_selector(loop->selector);
        delete loop;
        return nullptr;
    }
    return loop;
}

void ReturnGensioLoop(GensioLoop* loop)
{
    LoopPool& pool = Pool();
    std::lock_guard guard(pool.lock);
    pool.idle.push_back(loop);
}

void RetireGensioLoop(GensioLoop* loop)
{
    LoopPool& pool = Pool();
    std::lock_guard guard(pool.lock);
    pool.retired.push_back(loop);
}

}  // namespace quillon

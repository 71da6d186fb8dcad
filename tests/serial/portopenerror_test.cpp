// The errno classes behind the window's open-failure messages, including those a pseudo-terminal
// cannot produce (a USB adapter that went away answers ENODEV or ENXIO).
#include "serial/portopenerror.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

using quillon::ClassifyOpenError;
using quillon::PortOpenError;

namespace {

// The name becomes part of the test's name, so it must be unique and alphanumeric.
struct ClassCase {
    const char* name;
    int error;
    PortOpenError expected;
};

// Prints the case name in failure messages, where GoogleTest would otherwise dump the struct's
// bytes.
void PrintTo(const ClassCase& c, std::ostream* out)
{
    *out << c.name;
}

class OpenErrorClass : public testing::TestWithParam<ClassCase> {};

// No port is opened; the errno value goes straight into the classifier, so the result does not
// depend on the machine's devices.
TEST_P(OpenErrorClass, Is)
{
    EXPECT_EQ(ClassifyOpenError(GetParam().error), GetParam().expected);
}

// EWOULDBLOCK is what flock gives with LOCK_NB when another opening holds the lock, so it counts
// as busy like EBUSY. EIO and EMFILE stand for errors without a class of their own, which fall to
// Other.
INSTANTIATE_TEST_SUITE_P(PortOpenError, OpenErrorClass,
                         testing::Values(ClassCase{"NoError", 0, PortOpenError::None},
                                         ClassCase{"NoSuchFile", ENOENT, PortOpenError::NotFound},
                                         ClassCase{"NoSuchDevice", ENODEV, PortOpenError::NotFound},
                                         ClassCase{"NoSuchAddress", ENXIO, PortOpenError::NotFound},
                                         ClassCase{"AccessDenied", EACCES, PortOpenError::PermissionDenied},
                                         ClassCase{"NotPermitted", EPERM, PortOpenError::PermissionDenied},
                                         ClassCase{"DeviceBusy", EBUSY, PortOpenError::Busy},
                                         ClassCase{"LockHeld", EWOULDBLOCK, PortOpenError::Busy},
                                         ClassCase{"InputOutputError", EIO, PortOpenError::Other},
                                         ClassCase{"OutOfDescriptors", EMFILE, PortOpenError::Other}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

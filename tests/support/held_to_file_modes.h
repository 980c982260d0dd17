#pragma once

#include <algorithm>
#include <iterator>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace test_support {

// Root passes over a file's or a folder's mode; for as long as this lives, the calling thread is
// held to modes as any user is (its effective CAP_DAC_OVERRIDE and CAP_DAC_READ_SEARCH are set
// aside, and put back afterwards), so a file of mode 000 cannot be opened. Without root it
// changes nothing. Other threads keep what they had.
class HeldToFileModes {
public:
    HeldToFileModes() {
        syscall(SYS_capget, &_header, _saved);
        __user_cap_data_struct held[_LINUX_CAPABILITY_U32S_3];
        std::copy(std::begin(_saved), std::end(_saved), std::begin(held));
        for (const int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH}) {
            held[CAP_TO_INDEX(capability)].effective &= ~CAP_TO_MASK(capability);
        }
        syscall(SYS_capset, &_header, held);
    }
    ~HeldToFileModes() { syscall(SYS_capset, &_header, _saved); }
    HeldToFileModes(const HeldToFileModes&) = delete;
    HeldToFileModes& operator=(const HeldToFileModes&) = delete;

private:
    __user_cap_header_struct _header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct _saved[_LINUX_CAPABILITY_U32S_3]{};
};

}  // namespace test_support

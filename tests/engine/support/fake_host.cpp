#include "support/fake_host.h"

namespace horodisk::test {

std::unique_ptr<Printer> FakeHost::OpenDefaultPrinter() {
    return std::move(nextPrinter);
}

}  // namespace horodisk::test

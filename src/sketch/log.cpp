#include "sketch/log.h"

#include "platform/types.h"

namespace horodisk {

void ConstructionLog::Line(std::string_view text) {
    Text.append(text);
    Text.append(kCrLf);
}

void ConstructionLog::Clear() {
    Text.clear();
}

}  // namespace horodisk

#pragma once
#include <QIcon>

namespace horodisk {

// The window icon, drawn here rather than shipped: a small Poincaré disk, black on a
// transparent ground, crossed by a red, a green and a blue geodesic.
QIcon AppIcon();

}  // namespace horodisk

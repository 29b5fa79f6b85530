#pragma once
#include <QString>
#include <memory>

#include "platform/surface.h"

namespace horodisk {

// A picture file of size (mm) at path: SVG and PDF as vectors, PNG at 300 dpi, black on
// white. It is written to a temporary file beside path and renamed over it at Finish, so a
// failed write leaves nothing behind. Null when the temporary file cannot be made.
std::unique_ptr<PictureFile> CreateQtPictureFile(const QString& path, PictureFormat format,
                                                 SizeMm size);

// The resolution of exported PNG pictures.
constexpr int kPictureDpi = 300;

}  // namespace horodisk

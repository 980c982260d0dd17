#pragma once

#include "shared/models/video_format.h"

#include <QString>

#include <optional>

// Short names of a format for people: its resolution ("1080p"), a codec's friendly name
// ("H.264") and a format row's title ("H.264 • MP4 + audio").
namespace FormatLabels {

// The height followed by "p"; else the height of a resolution text ("1920x1080", "720P");
// else "Audio" for a format without video, "Unknown" for the rest.
QString simpleResolution(const VideoFormat& format);
QString codecName(const std::optional<QString>& codec);
QString codecVariantLabel(const VideoFormat& format);
// A number rounded half away from zero, as a whole number.
qint64 roundedWhole(double value);

}  // namespace FormatLabels

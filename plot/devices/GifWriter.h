#pragma once
#include <QImage>

#include <string>
#include <vector>

// Writes the frames as an animated GIF that loops forever, delayMs milliseconds between frames
// (kept in hundredths of a second). Frames of 256 colours or fewer, together, share one exact
// palette; otherwise each frame gets its own, quantized when it has more. The file is written
// through a temporary file; raises ElmkException on failure or when there is no frame.
void WriteAnimatedGif(const std::string& path, const std::vector<QImage>& frames, int delayMs);

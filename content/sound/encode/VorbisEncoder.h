#pragma once
#include <span>
#include <string>

#include "engine/core/Result.h"

namespace soundgen {

/// Frames coded before the clip and as many after it, so that its first and last frames are coded
/// with what comes before and after them: silence for a one-shot, the loop's own other end for a
/// loop. The file names the number in its comment `LEAD_IN_FRAMES`; a reader drops both and gets
/// exactly the frames given. A loop is commented `LOOP=1`.
inline constexpr int kLeadInFrames = 2048;

/// Raised whenever the files this writes change for the same samples (a cache of them is then stale).
inline constexpr int kEncoderRevision = 3;

/// Writes interleaved float samples (-1..1, `channels` per frame) as an Ogg Vorbis file at the
/// given variable-bit-rate quality (-0.1 smallest .. 1 best); a `loop` runs seamlessly from its
/// last frame into its first; or says why it could not.
engine::Status writeOggVorbis(const std::string& path, int channels, int sampleRate,
                              std::span<const float> samples, float quality, bool loop);

}  // namespace soundgen

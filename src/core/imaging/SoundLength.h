#pragma once
// Playing time of the sound files the library takes (WAV and MP3), read from their
// headers without decoding any audio.
#include <optional>
#include <string>
#include <string_view>

namespace pelio {

// Milliseconds of audio in the bytes of a WAV (RIFF) or MPEG audio file; none when they
// are neither or hold no complete header.
std::optional<long long> SoundLengthOfBytes(std::string_view bytes);
// The same for a file; none when it cannot be read.
std::optional<long long> SoundLengthOfFile(const std::string& path);

}  // namespace pelio

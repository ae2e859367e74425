#pragma once

// The module that holds the app's Qt Multimedia player (QtAudioPlayer), loaded at run time by
// LazyAudioPlayer: its file's name and the two functions it exports.

namespace platform::audio_module {

inline constexpr char FileName[] = "libtovi_audio.so";
// AudioPlayer* (): a new QtAudioPlayer, without a parent; its caller deletes it.
inline constexpr char MakePlayer[] = "tovi_audio_make_player";
// void (AudioPlayer*): QtAudioPlayer::Prepare() on a player it made.
inline constexpr char PreparePlayer[] = "tovi_audio_prepare_player";

} // namespace platform::audio_module

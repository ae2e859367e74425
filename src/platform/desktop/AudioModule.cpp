// The module's two entry points (AudioModule.h names them).

#include "QtAudioPlayer.h"

extern "C" {

Q_DECL_EXPORT platform::AudioPlayer* tovi_audio_make_player()
{
    return new platform::QtAudioPlayer;
}

Q_DECL_EXPORT void tovi_audio_prepare_player(platform::AudioPlayer* player)
{
    static_cast<platform::QtAudioPlayer*>(player)->Prepare();
}

} // extern "C"

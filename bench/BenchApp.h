#pragma once

// The platform a benchmark starts the whole app on: the test doubles of every phone service,
// nothing reaching the network, and the default server address.

#include "CommonVariables.h"
#include "app/AppRoot.h"
#include "client/ServerAddress.h"
#include "platform/doubles/PlatformDoubles.h"

namespace bench {

struct DoubledPlatform {
    platform::doubles::RecordingScreenAwake screenAwake;
    platform::doubles::RecordingClipboard clipboard;
    platform::doubles::RecordingGallerySaver gallery;
    platform::doubles::FakeAudioPlayer audioPlayer;
    platform::doubles::ScriptedAudioFilePicker audioFilePicker;
    platform::doubles::RecordingLinkOpener links;
    platform::doubles::UnreachableWeb web;
    platform::doubles::SwitchableConnectivity offline;
    const client::ServerAddress server{core::CommonVariables::SecuredDefaultWebsite};
    platform::doubles::RecordingSpeech speech;

    // The app's services over these doubles; `galleryInUse` replaces the recording gallery.
    app::AppRoot::Services services(platform::Preferences& preferences,
                                    platform::GallerySaver* galleryInUse = nullptr)
    {
        return {.preferences = preferences,
                .screenAwake = screenAwake,
                .clipboard = clipboard,
                .gallery = galleryInUse ? *galleryInUse : gallery,
                .audioPlayer = audioPlayer,
                .audioFilePicker = audioFilePicker,
                .links = links,
                .web = web,
                .connectivity = offline,
                .server = server,
                .speech = speech};
    }
};

} // namespace bench

// SoundDevice.h: the sound-effect library's hold on the audio output.
//
// One per process, made by Lumeth::openManager and deleted by
// Lumeth::closeManager. It keeps the output open (in its fixed format of
// 22050 Hz, 2 channels, 16 bits) and makes the loaded sounds.
#ifndef LUMETH_SOUND_DEVICE_H
#define LUMETH_SOUND_DEVICE_H

#include <string>

class CSoundClip;

// The failure code of the library's COM-style results.
#ifndef E_FAIL
#define E_FAIL ((long)(int)0x80004005)
#endif

class CSoundDevice {
public:
    bool m_bOpen;        // holds one reference on the audio output
    bool m_bHasDevice;   // the output plays on a real device

    CSoundDevice();
    // Releases the audio output.
    ~CSoundDevice();

    // Opens the audio output for the given window. Answers 0 when it plays
    // on a device, E_FAIL when none opened (the silent, clocked output
    // stands in, so sounds still load and keep their timing).
    long Initialize(void* hWnd);

    // Loads a whole WAV file into a new clip with one buffer, filled and
    // rewound. Answers NULL with the reason in error when the file is
    // missing, damaged, empty or of a format that cannot be played.
    CSoundClip* Create(const char* path, std::string& error);
};

#endif

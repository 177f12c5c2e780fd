package me.pindroke.fennicar.util;

import tileduel.shell.Shell;

/** The stand-in of the phone's sound manager: calls are recorded, nothing plays. */
public final class SoundManager {
    private static final String C = "me/pindroke/fennicar/util/SoundManager";

    private SoundManager() {}

    public static void playBackgroundMusic(String path, int value) { Shell.run(C, "playBackgroundMusic", "(Ljava/lang/String;I)V", path, value); }
    public static void stopBackgroundMusic() { Shell.run(C, "stopBackgroundMusic", "()V"); }
    public static void playEffect(String path, int volume) { Shell.run(C, "playEffect", "(Ljava/lang/String;I)V", path, volume); }
}

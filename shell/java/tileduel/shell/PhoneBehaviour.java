package tileduel.shell;

/**
 * What the phone does when the game calls one of its methods. The answer is a
 * Boolean for a boolean method, a String for a text method and is ignored for
 * a void one; null gives false or a null string. A behaviour may call the
 * game's native callbacks later from a shell thread (ShellThreads.post), as a
 * real phone does when a log-in, a version check or a video call completes.
 */
public interface PhoneBehaviour {
    Object answer(Call call);
}

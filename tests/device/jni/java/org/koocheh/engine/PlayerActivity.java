package org.koocheh.engine;

/** The engine's activity as the bridge sees it: the running activity and the message sink. */
public class PlayerActivity extends android.app.Activity {
    public static android.app.Activity currentActivity = new PlayerActivity();

    /** Posts a message to the named object of the game; bound by the game's native code. */
    public static native void sendMessage(String object, String method, String argument);
}

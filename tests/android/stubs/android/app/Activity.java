// Compile-time stand-in for the part of android.app.Activity the game's activity uses.
package android.app;

import java.io.File;

public class Activity {
    public File getFilesDir() {
        throw new UnsupportedOperationException("stand-in");
    }
}

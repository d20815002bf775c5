// Compile-time stand-in for the part of android.content.Context the bridge class uses.
package android.content;

public abstract class Context {
    public abstract ContentResolver getContentResolver();
    public abstract String getPackageName();
}

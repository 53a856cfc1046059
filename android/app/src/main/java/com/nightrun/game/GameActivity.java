package com.nightrun.game;

import org.libsdl.app.SDLActivity;

/** The game's activity: SDL's, loading SDL and the game's native library (libmain.so). */
public class GameActivity extends SDLActivity {
    @Override
    protected String[] getLibraries() {
        return new String[] {"SDL2", "main"};
    }
}

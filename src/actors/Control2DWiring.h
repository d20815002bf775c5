// What the scene builder hands the player controller: its templates, controls and sounds.
#pragma once

#include "engine/core/GameObject.h"

namespace eng {
class AudioSource;
}

// Set once through `Control2D::Wire`; the controller keeps it to itself and shows it read-only.
struct Control2DWiring {
    eng::Handle<eng::GameObject> playerTemplate;   // template, lives outside the scene
    eng::Handle<eng::GameObject> control;          // movement pad
    eng::Handle<eng::GameObject> actionBtnLeft;    // action buttons when the pad is right
    eng::Handle<eng::GameObject> actionBtnRight;   // action buttons when the pad is left
    eng::Handle<eng::GameObject> lightRocket;      // flare template
    eng::Handle<eng::GameObject> mark;             // floor-mark template
    eng::Handle<eng::GameObject> menuBtn;          // pause button
    eng::Handle<eng::GameObject> buble;            // hint bubble (clip + label in a child)
    eng::Handle<eng::GameObject> flyTextTemplate;  // floating gold text template
    eng::Handle<eng::GameObject> keyIcon;          // shows whether the key is held
    eng::Handle<eng::GameObject> deathSplat;       // splat template, left where the player fell
    eng::Handle<eng::AudioSource> music;
    eng::Handle<eng::AudioSource> ambient;
    eng::Handle<eng::AudioSource> fire;
    eng::Handle<eng::AudioSource> noammo;
    eng::Handle<eng::AudioSource> running;
    eng::Handle<eng::AudioSource> playerDeadSound;
    eng::Handle<eng::AudioSource> playerDeadMusic;
    eng::Handle<eng::AudioSource> doorOpen;
    eng::Handle<eng::AudioSource> doorClose;
    eng::Handle<eng::AudioSource> clickSound;
    eng::Handle<eng::AudioSource> pickUpSound;
    eng::Handle<eng::AudioSource> keySound;        // the key is picked up
};

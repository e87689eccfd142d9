// The classes of multimedia: sounds, MIDI notes, movies and their player.
#pragma once

#include "objects/builtins.h"

#define ZV_MOVIEPLAYER_EVENTS(X)            \
  X(MoviePlayer, Play, "", nullptr, 0)      \
  X(MoviePlayer, Stop, "", nullptr, 0)      \
  X(MoviePlayer, ControllerSizeChanged, "", nullptr, 0)

#define ZV_MEDIA_EVENTS(X) ZV_MOVIEPLAYER_EVENTS(X)

namespace zv {

namespace events {
ZV_MEDIA_EVENTS(ZV_DECLARE_EVENT)
}  // namespace events

ClassTable mediaClasses();

}  // namespace zv

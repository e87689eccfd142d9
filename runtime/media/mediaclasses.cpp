#include "media/mediaclasses.h"

#include "media/midi.h"
#include "media/sound.h"

namespace zv {

namespace events {
ZV_MEDIA_EVENTS(ZV_DEFINE_EVENT)
}  // namespace events

namespace {

const EventDescriptor kMoviePlayerEvents[] = {ZV_MOVIEPLAYER_EVENTS(ZV_EVENT_DESCRIPTOR)};

// The player and the note player are controls of a window, a layer above
// this one: their supers are linked by name when every table is in.
const BuiltinClass kClasses[] = {
    {.name = "Sound", .instanceSize = 40, .destructor = releaseSound},
    {.name = "NotePlayer",
     .instanceSize = 104,
     .super = "Control",
     .constructor = openNotePlayer,
     .destructor = closeNotePlayer},
    {.name = "Movie", .instanceSize = 40},
    {.name = "MoviePlayer", .instanceSize = 112, .super = "RectControl", .events = kMoviePlayerEvents},
    {.name = "MoviePlayerAction", .instanceSize = 32},
};

}  // namespace

ClassTable mediaClasses() { return kClasses; }

}  // namespace zv

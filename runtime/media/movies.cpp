#include "media/movies.h"

using zv::FolderItem;
using zv::Object;
using zv::STRING;

extern "C" {

Object* FolderItemOpenMovie(FolderItem*) { return nullptr; }
Object* openURLMovie(STRING) { return nullptr; }
void RuntimeMediaPlay(Object*) {}
void RuntimeMediaStop(Object*) {}
int32_t movieWidthGetter(Object*, int32_t) { return 0; }
int32_t movieHeightGetter(Object*, int32_t) { return 0; }
int32_t movieBaseWidthGetter(Object*, int32_t) { return 0; }
int32_t movieBaseHeightGetter(Object*, int32_t) { return 0; }
// No movie exists to be set: every movie an image can hold is nil.
void mediaMovieSetter(Object*, int32_t, Object*) {}
Object* getMovieMovie(Object*, int32_t) { return nullptr; }
int32_t getMoviePlayerController(Object*, int32_t) { return 0; }
int32_t mediaMovieControllerGetter(Object*, int32_t) { return 0; }
int32_t mediaControllerWidthGetter(Object*, int32_t) { return 0; }
int32_t mediaControllerHeightGetter(Object*, int32_t) { return 0; }
void mediaControllerLoopingSetter(Object*, int32_t, uint8_t) {}
void mediaControllerPalindromeSetter(Object*, int32_t, uint8_t) {}
// A player without a movie has no part to bind.
Object* mediaGetBoundPart(Object*) { return nullptr; }
// The movie library is absent: a plug-in that asks is told so.
uint8_t ZOVAenterMovies() { return false; }

}

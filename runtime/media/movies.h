// Movies, as the runtime behaves without a movie library: no movie can be
// opened, a player has nothing to play, and every size is 0.  The services
// exist so that images that mention movies link and run.
#pragma once
#include <cstdint>

#include "files/folderitem.h"
#include "objects/object.h"
#include "text/string.h"

extern "C" {
zv::Object* FolderItemOpenMovie(zv::FolderItem* f);
zv::Object* openURLMovie(zv::STRING url);
void RuntimeMediaPlay(zv::Object* player);
void RuntimeMediaStop(zv::Object* player);
int32_t movieWidthGetter(zv::Object* movie, int32_t);
int32_t movieHeightGetter(zv::Object* movie, int32_t);
int32_t movieBaseWidthGetter(zv::Object* movie, int32_t);
int32_t movieBaseHeightGetter(zv::Object* movie, int32_t);
void mediaMovieSetter(zv::Object* player, int32_t, zv::Object* movie);
zv::Object* getMovieMovie(zv::Object* player, int32_t);
int32_t getMoviePlayerController(zv::Object* player, int32_t);
int32_t mediaMovieControllerGetter(zv::Object* player, int32_t);
int32_t mediaControllerWidthGetter(zv::Object* player, int32_t);
int32_t mediaControllerHeightGetter(zv::Object* player, int32_t);
void mediaControllerLoopingSetter(zv::Object* player, int32_t, uint8_t looping);
void mediaControllerPalindromeSetter(zv::Object* player, int32_t, uint8_t palindrome);
zv::Object* mediaGetBoundPart(zv::Object* player);
uint8_t ZOVAenterMovies();
}

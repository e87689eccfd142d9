/* items.h: the kinds of project item, the first word of each item
 * descriptor.  One definition for images written in C (through zv.h), the
 * runtime that creates the items and zvdump that lists them. */
#ifndef ZV_ITEMS_H
#define ZV_ITEMS_H

enum {
  ZV_ITEM_PICTURE = 1,       /* word, then the picture data */
  ZV_ITEM_MENU_BAR = 2,      /* length, then the menu description */
  ZV_ITEM_MOVIE = 3,         /* length, then the movie data */
  ZV_ITEM_SETTINGS = 4,      /* ignored list, length, then the settings stream */
  ZV_ITEM_GLOBAL_OBJECT = 5, /* class number, address of the variable */
  ZV_ITEM_SOUND = 6,         /* length, then the sound data */
  ZV_ITEM_WORD_7 = 7,        /* one word, kept by an object of a built-in class */
  ZV_ITEM_WORD_8 = 8,        /* the same, another class */
  ZV_ITEM_CURSOR = 9,        /* resource item number */
  ZV_ITEM_DATABASE = 10      /* length, address of the name text, two words */
};

#endif

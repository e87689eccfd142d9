/* Calls a routine of a library that does not exist: the loader refuses to
 * start the image, and nothing of it runs. */
#include <zv/zv.h>

void Nothing(void) ZV_IMPORT("!Xnosuchlibrary.dll!Nothing");

void ZvMain(void) { Nothing(); }

/* Calls the test plug-in's global method: the plug-in that ran is the one
 * the image carries. */
#include "../../objects/tests/say.h"

int Twice(int n) ZV_IMPORT("!MTwice(n As Integer) As Integer");

zv_word const ZvClassList[] = {ZV_W(0), ZV_W(0)};

void ZvMain(void) {
  Win32InstallPlugins(ZvPlugins);
  RuntimeInit(ZvClassList);
  sayNumber("Twice ", Twice(21));
  RuntimeRun();
}

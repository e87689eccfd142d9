/* An image whose one project item is the menu bar that zvform compiled
 * from menubar.form. */
#include <zv/zv.h>

extern zv_word const ZvMenuBar[];

ZV_LITERAL(applicationName, "Application");
ZV_LITERAL(menuItemName, "MenuItem");
ZV_LITERAL(quitItemName, "QuitMenuItem");

static zv_word const application[] = {ZV_CLASS_REF(ZV_STR(applicationName))};
static zv_word const menuItem[] = {ZV_CLASS_REF(ZV_STR(menuItemName))};
static zv_word const quitItem[] = {ZV_CLASS_REF(ZV_STR(quitItemName))};

zv_word const ZvClassList[] = {ZV_W(3), ZV_W(application), ZV_W(menuItem), ZV_W(quitItem), ZV_W(1), ZV_W(ZvMenuBar)};

void ZvMain(void) {
  Win32InstallPlugins(ZvPlugins);
  RuntimeInit(ZvClassList);
  RuntimeRun();
}

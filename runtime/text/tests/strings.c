/* Image code that joins and compares literals, hands the results to the
 * runtime and gives them back: afterwards no string is left live and every
 * literal still holds its one reference. */
#include "../../objects/tests/say.h"

ZV_LITERAL(hello, "Hello, ");
ZV_LITERAL(world, "world");
ZV_LITERAL(shout, "HELLO, WORLD");

int RuntimeDebugMemoryUsed(void);

void ZvMain(void) {
  const int before = RuntimeDebugMemoryUsed();
  for (int round = 0; round < 100; ++round) {
    ZvString* joined = RuntimeAddString(ZV_STR(hello), ZV_STR(world));
    ZvString* same = RuntimeAddString(joined, 0); /* adding the empty string */
    if (round == 0) {
      sayString("joined: ", joined);
      say(RuntimeStringCompare(joined, ZV_STR(shout)) == 0 ? "equal ignoring case" : "different");
      say(RuntimeStringCompare(ZV_STR(hello), ZV_STR(world)) < 0 ? "Hello, < world" : "Hello, >= world");
      say(same == joined ? "empty operand: the same string" : "empty operand: a copy");
      say(StringGetCString(joined));
    }
    RuntimeUnlockString(same);
    RuntimeUnlockString(joined);
  }
  say(RuntimeDebugMemoryUsed() == before ? "no string left live" : "strings left live");
  say(ZV_STR(hello)->references == 1 && ZV_STR(world)->references == 1 ? "literals intact" : "literals changed");
  RuntimeRun();
}

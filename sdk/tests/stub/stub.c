/* A runtime stand-in for the packer's tests: a tiny executable that carries
 * the locator resource and nothing else. */
int start(void) { return 0; }

// Entry point: the start-up sequence, then the Qt event loop.
int main() { return 0; }

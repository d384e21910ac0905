// Anchors the executable hosts of the precompiled headers.
int main() { return 0; }

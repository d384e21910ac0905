// Anchors the library hosts of the precompiled headers.

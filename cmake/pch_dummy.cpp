// Anchors the precompiled-header targets.

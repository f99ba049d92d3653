// Anchors the resource objects of the assets library.
void veloraAssetsAnchor() {}

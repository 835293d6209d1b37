; Number <-> text conversion (being written).

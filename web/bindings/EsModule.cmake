# Writes the loader IN as the ES module OUT: the same code, with createTimer555 as its export.
file(READ ${IN} loader)
file(WRITE ${OUT} "${loader}\nexport default createTimer555;\n")

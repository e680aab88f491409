# Writes the loader IN as the ES module OUT: the same code, with its create function EXPORT as its
# export.
file(READ ${IN} loader)
file(WRITE ${OUT} "${loader}\nexport default ${EXPORT};\n")

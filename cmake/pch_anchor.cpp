// The one unit of the precompiled-header targets, which the libraries and tests reuse.

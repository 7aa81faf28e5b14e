// How the effect makes its editor: where the platform has windows, the
// editor's own code makes one; elsewhere there is none. UI thread, once,
// while the effect initialises.
#pragma once

class DitherEditor;
class DitherEffect;
class DitherParameterSet;

// The new editor, already attached to the effect; null where the platform
// has no editor.
DitherEditor* createDitherEditor(DitherEffect& effect, DitherParameterSet& parameters);

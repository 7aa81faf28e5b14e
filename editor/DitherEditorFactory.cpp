/*
 * Creates the editor, showing callers only its EditorLink side.
 */
#include "core/EditorLink.h"
#include "editor/DitherEditor.h"

EditorLink* createDitherEditor(DitherEffect& effect, DitherParameterSet& parameters)
{
    return new DitherEditor(&effect, parameters);
}

#include "core/EditorFactory.h"

#include "editor/DitherEditor.h"

DitherEditor* createDitherEditor(DitherEffect& effect, DitherParameterSet& parameters)
{
    return new DitherEditor(&effect, parameters);
}

#ifndef LABELFIT_H
#define LABELFIT_H

class QLabel;
class QWidget;

// The fixed-size forms were drawn for the Windows dialog font. Where the
// font at hand is wider, a label would cut its text off mid-letter; these
// widen it instead, up to the next widget on its right or the form's edge,
// and shorten the text with "…" only where even that is too narrow.
namespace LabelFit {

// Fits one label to its current text. A label that is wide enough keeps its
// geometry; a shortened one shows its whole text as tool tip.
void fitToText(QLabel *label);

// Fits every label placed directly on `form`.
void fitAll(QWidget *form);

} // namespace LabelFit

#endif

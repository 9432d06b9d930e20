#pragma once

// Designs of figures rather than of lists: a matrix of measures by column, stacks of labelled amounts, and pages that
// print one after another.

#include "platform/report/builders/columns.h"
#include "platform/report/expression/term.h"

namespace platform::report {

// Labelled amounts, one pair to a line. A line may give several amounts side by side, each after its own label.
struct FigureLine {
    QString label;
    std::vector<QString> values;  // expressions
    bool ruleAbove = false;
};

struct Figures {
    QString heading;  // empty: none
    std::vector<FigureLine> lines;
    std::vector<QString> valueLabels;  // before each amount but the first; empty: none
    QString format = kMoneyFormat;
};

// The blocks side by side between 0 and `width`, from `top` down.
Band FiguresBand(BandKind kind, const std::vector<Figures>& blocks, double width, double top = 0);

// A column of a matrix: a heading, and what '#' stands for in the measures.
struct MatrixColumn {
    QString heading;  // a text with [expressions]
    QString key;
    QString printIf;  // the column, heading and all, is left out while this does not hold
};

// One line of a row of the matrix: its label, and an expression worked out in each column, "SMTD# - CMTD#".
struct MatrixMeasure {
    QString label;
    QString value;
};

struct Matrix {
    QString title;  // texts with [expressions]
    QString subtitle;
    QString aside;  // at the right, under the title
    QString dataset;
    QString label;  // an expression that heads each row; empty: the measures stand alone
    std::vector<MatrixColumn> columns;
    std::vector<MatrixMeasure> measures;
    QString totalLabel;  // heads a footer of the measures summed over the rows; empty: none
    QString summaryTitle;
    std::vector<Figures> summary;  // after the rows
    bool landscape = false;
    QString format = kMoneyFormat;
};

// A row of the dataset prints its label across the width, then one line for each measure, with a cell in each column.
Page MatrixPage(const Matrix& matrix);

// One design of several pages, each printed in full before the next: named Page1, Page2 and so on.
Design InSequence(std::vector<Page> pages);

}  // namespace platform::report

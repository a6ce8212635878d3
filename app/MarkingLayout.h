// While corners are marked the pictures stand unrectified in the cells the
// corners are filed by; this keeps the layout they had before, to go back to.
#pragma once

#include <QList>
#include <QPointF>

#include <optional>

class MarkingLayout
{
public:
    struct Before
    {
        QList<QPointF> positions; // of each slot's picture, in slot order
    };

    bool isActive() const { return before.has_value(); }
    // Keeps the first layout of a marking; a second begin changes nothing.
    void begin(const Before& layout)
    {
        if (!before)
            before = layout;
    }
    // Marking is over: the layout before it, once.
    std::optional<Before> end()
    {
        std::optional<Before> layout = before;
        before.reset();
        return layout;
    }

private:
    std::optional<Before> before;
};

// Aligned controls: top, bottom, left, right, then client, invisible controls, and realigning after a resize,
// a change of a child, nesting and maximising the window.
#include <gtest/gtest.h>

#include "platform/vcl/layout.h"
#include "platform/vcl/vcl.h"
#include "support/headless_test.h"

namespace {

// The bounds as left, top, width and height; the defaulted comparison lets EXPECT_EQ compare a
// whole placement at once.
struct Rect {
    int left, top, width, height;
    bool operator==(const Rect&) const = default;
};

Rect BoundsOf(const TControl* c) {
    return {c->Left(), c->Top(), c->Width(), c->Height()};
}

// GoogleTest finds this overload and prints a failing Rect as "(left,top widthxheight)" rather
// than as raw bytes.
void PrintTo(const Rect& r, std::ostream* os) {
    *os << "(" << r.left << "," << r.top << " " << r.width << "x" << r.height << ")";
}

class Align : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        Application->CreateForm(form);
        form->SetBorderStyle(bsNone); // client area = bounds
        // Every expected rectangle below is worked out from this 300 by 200 client area.
        form->SetBounds(0, 0, 300, 200);
    }
    // The panel is created on the form with its designed bounds, and its visibility is set before
    // its alignment, so an invisible child is never laid out as a visible one.
    TPanel* Child(TWinControl* parent, TAlign align, Rect r, bool visible = true) {
        auto* panel = NewControl<TPanel>(form, parent, "", r.left, r.top, r.width, r.height);
        panel->SetVisible(visible);
        panel->SetAlign(align);
        return panel;
    }
    TForm* form = nullptr;
};

TEST_F(Align, ChildrenFillTheParentTopBottomLeftRightThenClient) {
    struct Placement {
        TAlign align;
        Rect designed;
        bool visible;
        Rect expected;
    };
    struct Case {
        const char* name;
        std::vector<Placement> children; // in creation order
    };
    // Worked example for the first case: top takes 0..20 across all 300, bottom takes 190..200,
    // left takes 30 wide from 20 down for 170, right takes 40 at 300-40=260, and client gets what
    // is left, 30,20 sized 230x170, even though it was created first.
    const Case cases[] = {
        {"every side, created client first",
         {{alClient, {5, 5, 10, 10}, true, {30, 20, 230, 170}},
          {alRight, {0, 0, 40, 5}, true, {260, 20, 40, 170}},
          {alLeft, {0, 0, 30, 5}, true, {0, 20, 30, 170}},
          {alBottom, {0, 0, 5, 10}, true, {0, 190, 300, 10}},
          {alTop, {0, 0, 5, 20}, true, {0, 0, 300, 20}},
          {alNone, {7, 8, 9, 10}, true, {7, 8, 9, 10}}}},
        {"one side: nearest its edge first, the moved one on a tie",
         {{alTop, {0, 50, 0, 10}, true, {0, 15, 300, 10}},
          {alTop, {0, 0, 0, 15}, true, {0, 0, 300, 15}},
          {alTop, {0, 50, 0, 5}, true, {0, 25, 300, 5}},
          {alLeft, {90, 0, 20, 0}, true, {20, 30, 20, 170}},
          {alLeft, {0, 0, 20, 0}, true, {0, 30, 20, 170}},
          {alRight, {200, 0, 10, 0}, true, {280, 30, 10, 170}},
          {alRight, {290, 0, 10, 0}, true, {290, 30, 10, 170}}}},
        {"invisible children take no space and keep their place",
         {{alTop, {1, 2, 3, 40}, false, {1, 2, 3, 40}},
          {alLeft, {4, 5, 60, 7}, false, {4, 5, 60, 7}},
          {alClient, {0, 0, 0, 0}, true, {0, 0, 300, 200}}}},
        {"what is left never goes below nothing",
         {{alLeft, {0, 0, 250, 0}, true, {0, 0, 250, 200}},
          {alRight, {0, 0, 100, 0}, true, {200, 0, 100, 200}},
          {alClient, {0, 0, 0, 0}, true, {250, 0, 0, 200}}}},
    };
    // Bounds are checked only after all of a case's children exist, because each new aligned child
    // realigns the earlier ones; the panels are deleted at the end so the next case starts on an
    // empty form.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<TPanel*> panels;
        for (const Placement& s : c.children)
            panels.push_back(Child(form, s.align, s.designed, s.visible));
        for (size_t i = 0; i < panels.size(); ++i)
            EXPECT_EQ(BoundsOf(panels[i]), c.children[i].expected) << "child " << i;
        for (TPanel* p : panels)
            delete p;
    }
}

TEST_F(Align, ChangesOfTheParentOrAChildRealign) {
    TPanel* top = Child(form, alTop, {0, 0, 0, 30});
    TPanel* bottom = Child(form, alBottom, {0, 0, 0, 20});
    TPanel* left = Child(form, alLeft, {0, 0, 50, 0});
    TPanel* client = Child(form, alClient, {0, 0, 0, 0});
    // 300 wide less the left 50 gives 250; 200 high less top 30 and bottom 20 gives 150.
    ASSERT_EQ(BoundsOf(client), (Rect{50, 30, 250, 150}));

    // A resize realigns at once: bottom moves to 400-20=380 and client grows to 450x350.
    form->SetBounds(0, 0, 500, 400);
    EXPECT_EQ(BoundsOf(bottom), (Rect{0, 380, 500, 20}));
    EXPECT_EQ(BoundsOf(client), (Rect{50, 30, 450, 350}));

    // Hiding the top panel hands its 30 back, so left starts at 0 and runs 400-20=380 high.
    top->Hide();
    EXPECT_EQ(BoundsOf(left), (Rect{0, 0, 50, 380}));
    EXPECT_EQ(BoundsOf(client), (Rect{50, 0, 450, 380}));
    top->Show();
    EXPECT_EQ(BoundsOf(client), (Rect{50, 30, 450, 350}));

    // With left 100 wide and top 60 high, client becomes 500-100=400 wide and 400-60-20=320 high.
    left->SetWidth(100);
    top->SetHeight(60);
    EXPECT_EQ(BoundsOf(client), (Rect{100, 60, 400, 320}));
    top->SetLeft(40); // an aligned control goes back to its place
    EXPECT_EQ(BoundsOf(top), (Rect{0, 0, 500, 60}));

    // Changing only the alignment moves the panel: right-aligned it sits at 500-100=400 and client
    // starts at 0.
    left->SetAlign(alRight);
    EXPECT_EQ(BoundsOf(left), (Rect{400, 60, 100, 320}));
    EXPECT_EQ(BoundsOf(client), (Rect{0, 60, 400, 320}));
    // With alNone the panel stays where alignment last put it, but no longer takes space, so
    // client runs down to 400-60=340.
    bottom->SetAlign(alNone);
    EXPECT_EQ(BoundsOf(bottom), (Rect{0, 380, 500, 20}));
    EXPECT_EQ(BoundsOf(client), (Rect{0, 60, 400, 340}));

    TPanel* late = Child(form, alLeft, {0, 0, 25, 0}); // a child added later takes its place at once
    EXPECT_EQ(BoundsOf(late), (Rect{0, 60, 25, 340}));
    EXPECT_EQ(BoundsOf(client), (Rect{25, 60, 375, 340}));
    late->SetParent(nullptr); // and leaves it when it goes
    EXPECT_EQ(BoundsOf(client), (Rect{0, 60, 400, 340}));
    delete late;
}

// Each container lays out its own children: outer fills 300x200, status takes its bottom 20, inner
// gets 300x180, and right's 60 leaves list 240x180.
TEST_F(Align, NestedContainersRealignInTurn) {
    TPanel* outer = Child(form, alClient, {0, 0, 0, 0});
    TPanel* status = Child(outer, alBottom, {0, 0, 0, 20});
    TPanel* inner = Child(outer, alClient, {0, 0, 0, 0});
    TPanel* list = Child(inner, alClient, {0, 0, 0, 0});
    TPanel* right = Child(inner, alRight, {0, 0, 60, 0});
    EXPECT_EQ(BoundsOf(list), (Rect{0, 0, 240, 180}));

    // The resize passes down level by level: outer 640x480, inner 640x460, right at 640-60=580,
    // list 580x460.
    form->SetBounds(0, 0, 640, 480);
    EXPECT_EQ(BoundsOf(status), (Rect{0, 460, 640, 20}));
    EXPECT_EQ(BoundsOf(right), (Rect{580, 0, 60, 460}));
    EXPECT_EQ(BoundsOf(list), (Rect{0, 0, 580, 460}));

    // Hiding status regrows inner, and inner in turn regrows list to the full 480.
    status->Hide();
    EXPECT_EQ(BoundsOf(list), (Rect{0, 0, 580, 480}));
}

// A sizeable border makes the client area smaller than the bounds, so the expectations use
// ClientWidth and ClientHeight rather than fixed numbers.
TEST_F(Align, MaximisingAndRestoringTheWindowRealign) {
    backend.SetScreenSize(1024, 768);
    form->SetBorderStyle(bsSizeable);
    form->SetBounds(10, 10, 300, 200);
    TPanel* status = Child(form, alBottom, {0, 0, 0, 20});
    TPanel* client = Child(form, alClient, {0, 0, 0, 0});
    form->Show();

    // Maximised on a 1024 by 768 screen, client spans the whole client width of 1024 and status
    // stays flush with the bottom.
    form->SetWindowState(wsMaximized);
    EXPECT_EQ(BoundsOf(client), (Rect{0, 0, form->ClientWidth(), form->ClientHeight() - 20}));
    EXPECT_EQ(client->Width(), 1024);
    EXPECT_EQ(status->Top() + status->Height(), form->ClientHeight());

    form->SetMaximizedBounds(0, 0, 1008, 700); // where the desktop put it
    EXPECT_EQ(client->Width(), form->ClientWidth());
    EXPECT_EQ(status->Top() + status->Height(), form->ClientHeight());

    // Restoring brings back the bounds set before maximising, and the children realign to that
    // smaller client area.
    form->SetWindowState(wsNormal);
    EXPECT_EQ(BoundsOf(form), (Rect{10, 10, 300, 200}));
    EXPECT_EQ(BoundsOf(client), (Rect{0, 0, form->ClientWidth(), form->ClientHeight() - 20}));
}

} // namespace

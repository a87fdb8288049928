#pragma once
// A grey disc that fills a blue wedge clockwise from twelve o'clock as a task advances.
// The owner runs any timer and calls timerDidFire.

#include <QWidget>

#include <cstdint>

namespace gui
{
class GUICircularProgressIndicator : public QWidget
{
public:
    explicit GUICircularProgressIndicator(QWidget* parent = nullptr);

    // A fraction 0 to 1 (not percent): whole degrees, truncated; above 0 marks the task
    // active. Repaints.
    void setPercentage(float fraction);
    // No repaint.
    void setActive(bool flag) { mIsActive = flag; }
    bool isActive() const { return mIsActive; }
    std::int32_t degrees() const { return mDegrees; }
    // Repaints while active or part-way (neither 0 nor 360 degrees).
    void timerDidFire();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::int32_t mDegrees = 0;
    bool mIsActive = false;
};
} // namespace gui

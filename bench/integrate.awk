# The volume of a logger's data files by the left-step rule, the plain way: every line's time stamp
# (characters 10 to 23, dd-mm-yy hh:mm) and flow (characters 25 to 30, litres per second) are
# converted, and flow(i-1) * seconds(t(i) - t(i-1)) is summed over consecutive lines across all
# files given, in their order. Prints the sum / 1000, cubic metres, with one decimal.
#
#   gawk -f integrate.awk RYX2501m.dat ... RYX2512m.dat
{
    stamp = substr($0, 10, 14)
    flow = substr($0, 25, 6) + 0
    # "YYYY MM DD hh mm ss" in UTC, so that no daylight saving shift enters the intervals.
    t = mktime("20" substr(stamp, 7, 2) " " substr(stamp, 4, 2) " " substr(stamp, 1, 2) " " \
               substr(stamp, 10, 2) " " substr(stamp, 13, 2) " 0", 1)
    if (seen) litres += previousFlow * (t - previousTime)
    previousFlow = flow
    previousTime = t
    seen = 1
}
END { printf "%.1f\n", litres / 1000 }

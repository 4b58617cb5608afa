#!/usr/bin/env python3
"""The volume of a logger's data files by the left-step rule, with pandas: the files are read as
whitespace-separated columns (channel, sequence, date, time, flow, unit), the time stamps parsed
as dd-mm-yy hh:mm, and flow(i-1) * seconds(t(i) - t(i-1)) summed over consecutive lines across
all files given, in their order. Prints the sum / 1000, cubic metres, with one decimal.

    python3 integrate.py RYX2501m.dat ... RYX2512m.dat
"""
import sys

import pandas as pd


def main(paths):
    frames = [
        pd.read_csv(path, sep=r"\s+", header=None, usecols=[2, 3, 4],
                    names=["date", "time", "flow"], dtype={"date": str, "time": str})
        for path in paths
    ]
    samples = pd.concat(frames, ignore_index=True)
    stamps = pd.to_datetime(samples["date"] + " " + samples["time"], format="%d-%m-%y %H:%M")
    seconds = stamps.diff().dt.total_seconds()
    litres = (samples["flow"].shift() * seconds).sum()
    print(f"{litres / 1000:.1f}")


if __name__ == "__main__":
    main(sys.argv[1:])

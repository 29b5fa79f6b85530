#!/usr/bin/perl
# Answers questions about the pixels of a binary PPM (P6, 8 bits) screenshot, one
# question per line on standard input, one answer line each on standard output.
# Coordinates are image pixels, boxes inclusive and clipped to the image; colours
# are six hex digits RRGGBB, several joined by commas.
#   at X Y                     the colour of one pixel
#   count X0 Y0 X1 Y1 COLOURS  how many pixels of the box have one of the colours
#   colours X0 Y0 X1 Y1        the box's colours with their counts, commonest first
#   down X COLOURS             the first row of column X with one of the colours, or -1
#   span X0 Y0 X1 Y1 COLOURS   "X0 Y0 X1 Y1" enclosing the box's pixels of the colours, or
#                              "none"; COLOURS after a "!" means every other colour
use strict;
use warnings;

my $file = shift @ARGV or die "usage: pixels.pl FILE.ppm < questions\n";
open(my $fh, '<:raw', $file) or die "$file: $!\n";
my $data = do { local $/; <$fh> };
close $fh;
# Header: magic, width, height, maximum, each separated by blanks and comments.
my @head;
while (@head < 4) {
    $data =~ s/\A\s*(#[^\n]*\n\s*)*(\S+)//s or die "$file: bad header\n";
    push @head, $2;
}
$data =~ s/\A\s//;
my ($magic, $w, $h, $max) = @head;
die "$file: not an 8-bit P6 image\n" unless $magic eq 'P6' && $max == 255;
die "$file: short data\n" if length($data) < $w * $h * 3;

# Pixels are compared as their three raw bytes; hex is only for questions and answers.
sub raw_at { substr($data, ($_[1] * $w + $_[0]) * 3, 3) }
sub colour_at { uc unpack('H6', raw_at(@_)) }

sub clip_box {
    my ($x0, $y0, $x1, $y1) = map { int } @_;
    ($x0, $x1) = ($x1, $x0) if $x0 > $x1;
    ($y0, $y1) = ($y1, $y0) if $y0 > $y1;
    $x0 = 0 if $x0 < 0;
    $y0 = 0 if $y0 < 0;
    $x1 = $w - 1 if $x1 > $w - 1;
    $y1 = $h - 1 if $y1 > $h - 1;
    return ($x0, $y0, $x1, $y1);
}

# A test for colours: the listed ones, or with a leading "!" every other one.
sub wanted {
    my $list = $_[0];
    my $not = $list =~ s/\A!//;
    my %set = map { pack('H6', $_) => 1 } split /,/, $list;
    return ($not, \%set);
}

$| = 1;
while (my $line = <STDIN>) {
    my ($q, @a) = split ' ', $line;
    next unless defined $q;
    if ($q eq 'at') {
        my ($x, $y) = map { int } @a;
        print(($x >= 0 && $y >= 0 && $x < $w && $y < $h) ? colour_at($x, $y) : 'outside', "\n");
    } elsif ($q eq 'count') {
        my ($x0, $y0, $x1, $y1) = clip_box(@a[0 .. 3]);
        my ($not, $set) = wanted($a[4]);
        my $n = 0;
        for my $y ($y0 .. $y1) {
            my $row = substr($data, ($y * $w + $x0) * 3, ($x1 - $x0 + 1) * 3);
            for (my $o = 0; $o < length $row; $o += 3) {
                $n++ if exists $set->{substr($row, $o, 3)} xor $not;
            }
        }
        print "$n\n";
    } elsif ($q eq 'colours') {
        my ($x0, $y0, $x1, $y1) = clip_box(@a[0 .. 3]);
        my %n;
        for my $y ($y0 .. $y1) {
            for my $x ($x0 .. $x1) { $n{colour_at($x, $y)}++ }
        }
        print join(' ', map { "$_:$n{$_}" } sort { $n{$b} <=> $n{$a} || $a cmp $b } keys %n), "\n";
    } elsif ($q eq 'down') {
        my $x = int $a[0];
        my ($not, $set) = wanted($a[1]);
        my $found = -1;
        for my $y (0 .. $h - 1) {
            if (exists $set->{raw_at($x, $y)} xor $not) { $found = $y; last }
        }
        print "$found\n";
    } elsif ($q eq 'span') {
        my ($x0, $y0, $x1, $y1) = clip_box(@a[0 .. 3]);
        my ($not, $set) = wanted($a[4]);
        my @s;
        for my $y ($y0 .. $y1) {
            for my $x ($x0 .. $x1) {
                next unless exists $set->{raw_at($x, $y)} xor $not;
                @s = ($x, $y, $x, $y) unless @s;
                $s[0] = $x if $x < $s[0];
                $s[2] = $x if $x > $s[2];
                $s[3] = $y;
            }
        }
        print @s ? "@s\n" : "none\n";
    } else {
        die "pixels.pl: unknown question '$q'\n";
    }
}

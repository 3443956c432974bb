LM=4
1 2
3 4
5 6.5
-7 8
IMAGE=img 1.jpg
ID=crlf_one
SCALE=0.0125
LM=4
1 2
3 4
5 6
7 8
ID=no final newline